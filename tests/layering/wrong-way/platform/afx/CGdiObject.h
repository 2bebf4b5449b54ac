// A header that includes an internal one as its exception says.
#pragma once

#include "platform/afx/internal/HandleMap.h"
