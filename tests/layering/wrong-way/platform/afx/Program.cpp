// The framework reaching into a program.
#include "clock/Clock.h"
