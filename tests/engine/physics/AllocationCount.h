// Counting heap allocations in a test (the counting operator new lives in PhysicsWorldTest.cpp).
#pragma once

namespace Eng::Physics::Testing {

void StartCountingAllocations();
// The number of allocations since the start.
long StopCountingAllocations();

}  // namespace Eng::Physics::Testing
