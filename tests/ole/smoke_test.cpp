/*
 * Checks that an integer variant converts to its decimal text.
 */
#include <gtest/gtest.h>
#include "platform/ole/variant.h"
TEST(VariantSmoke, Builds) { EXPECT_EQ(ole::Variant(int32_t{3}).AsString(), "3"); }
