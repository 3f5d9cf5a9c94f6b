#include "graphics_fixture.h"
