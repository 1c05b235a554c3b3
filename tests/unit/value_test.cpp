#include "interp/value.h"
#include <gtest/gtest.h>
TEST(Smoke, Zero) { EXPECT_EQ(lns::TextOfNumber(0), U"0"); }
