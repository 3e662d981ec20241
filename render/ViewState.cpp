// The view state, at its start values; see ViewState.h.
#include "ViewState.h"

ViewState viewState;
