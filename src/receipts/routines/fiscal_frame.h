#pragma once

// The fiscal frame stands with the other frames; this name is kept for the files that still include it by it.
#include "receipts/frames/fiscal_frame.h"
