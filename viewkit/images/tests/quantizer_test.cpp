#include "image_fixture.h"
