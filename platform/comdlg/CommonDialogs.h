// The common dialogs: colour, font and file-open.
#pragma once

#include "platform/comdlg/ColorDialog.h"
#include "platform/comdlg/FileDialog.h"
#include "platform/comdlg/FontDialog.h"
