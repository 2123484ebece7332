#include "section26_fixture.h"
