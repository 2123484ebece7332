#pragma once
// Flags set for as long as a pass or a run of the preview lasts, and put back however it ends.

namespace velm::native_preview {

// Cleared at the end: passes do not nest.
class PassFlag {
public:
    explicit PassFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~PassFlag() { flag_ = false; }
    PassFlag(const PassFlag&) = delete;
    PassFlag& operator=(const PassFlag&) = delete;

private:
    bool& flag_;
};

// Given back its earlier value at the end, so a nested run leaves the outer run's flag set.
class SavedFlag {
public:
    explicit SavedFlag(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~SavedFlag() { flag_ = saved_; }
    SavedFlag(const SavedFlag&) = delete;
    SavedFlag& operator=(const SavedFlag&) = delete;

private:
    bool& flag_;
    bool saved_;
};

}  // namespace velm::native_preview
