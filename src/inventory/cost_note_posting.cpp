#include "inventory/cost_note_posting.h"
