// An include the layering cannot place, written from the file's folder.
#include "internal/Thing.h"
