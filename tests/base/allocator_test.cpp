#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <cstdlib>
#include <memory>

#ifdef NIVAR_ALLOCATOR_MIMALLOC
#include <mimalloc.h>
#endif

namespace nivar {
namespace {

// The programs link the allocator without naming it: the blocks that the C library's malloc, operator new and Qt's
// texts hand out must come from it all the same.
TEST(Allocator, EveryBlockOfTheProgramComesFromMimalloc) {
#ifndef NIVAR_ALLOCATOR_MIMALLOC
    GTEST_SKIP() << "Under the sanitizers their own allocator stays.";
#else
    void* block = std::malloc(48);
    const auto object = std::make_unique<std::array<char, 200>>();
    const QString text(300, u'x');
    EXPECT_TRUE(mi_is_in_heap_region(block));
    EXPECT_TRUE(mi_is_in_heap_region(object.get()));
    EXPECT_TRUE(mi_is_in_heap_region(text.constData()));
    std::free(block);
#endif
}

} // namespace
} // namespace nivar
