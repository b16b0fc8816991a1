/*
 * Checks that the global Application object exists during the tests.
 */
#include <gtest/gtest.h>

#include "platform/vcl/forms.h"

TEST(Smoke, ApplicationExists) { EXPECT_NE(vcl::Application, nullptr); }
