#pragma once
// FreeImage use shared by the picture loader and the flag pictures: the library is initialised
// (reference-counted) for the lifetime of a FreeImageUse, and bitmaps are unloaded by FiPtr.
#include <FreeImage.h>

#include <memory>

namespace quorvel::render::detail {

class FreeImageUse {
public:
    FreeImageUse() { FreeImage_Initialise(FALSE); }
    ~FreeImageUse() { FreeImage_DeInitialise(); }
    FreeImageUse(const FreeImageUse&) = delete;
    FreeImageUse& operator=(const FreeImageUse&) = delete;
};

struct FiUnload {
    void operator()(FIBITMAP* b) const { FreeImage_Unload(b); }
};
using FiPtr = std::unique_ptr<FIBITMAP, FiUnload>;

}  // namespace quorvel::render::detail
