/*
 * Defines the destructor of the fixed system information out of line.
 */
#include "testkit/FakeSystemInformation.h"

FakeSystemInformation::~FakeSystemInformation() = default;
