// A header listed as an exception that no longer needs it.
#pragma once

#include "platform/kernel/Types.h"
