#pragma once
// A flag set for as long as a pass of the preview runs, and cleared however the pass ends.

namespace velm::native_preview {

class PassFlag {
public:
    explicit PassFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~PassFlag() { flag_ = false; }
    PassFlag(const PassFlag&) = delete;
    PassFlag& operator=(const PassFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace velm::native_preview
