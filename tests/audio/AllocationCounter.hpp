#pragma once
// Counts operator new calls made by the current thread while a counter is
// alive, to check that real-time code (the mixer) does not allocate. The
// replacement operator new/delete live in AllocationCounter.cpp and forward
// to malloc/free for the whole test binary.

#include <cstddef>

namespace ff::test {

class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    size_t Count() const;

  private:
    size_t start_;
    bool wasCounting_;
};

}  // namespace ff::test
