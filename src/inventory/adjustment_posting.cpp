#include "inventory/adjustment_posting.h"
