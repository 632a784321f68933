#pragma once
// A memory limit for one piece of a test. Linking heap_limit.cpp replaces the program's global
// operator new and delete with ones that count the bytes in use; while a HeapLimit lives, an
// allocation that would take the bytes in use more than `maxBytes` above what they were when it
// began throws std::bad_alloc, as a process under a memory limit would fail it.
#include <cstddef>

namespace testing_support {

class HeapLimit {
public:
    explicit HeapLimit(size_t maxBytes);
    ~HeapLimit();
    HeapLimit(const HeapLimit&) = delete;
    HeapLimit& operator=(const HeapLimit&) = delete;
    // The most bytes in use above the start, so far.
    size_t peak() const;
};

}  // namespace testing_support
