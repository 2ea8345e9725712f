#pragma once
// Tells a waiting start-up benchmark that the first frame is out: one byte to
// the pipe whose write end FF_FIRST_FRAME_FD names (left open across exec by
// the benchmark), then the pipe is closed. Without the variable it does nothing.

#include <string>

namespace ff {

class FirstFrameSignal {
  public:
    // Reads FF_FIRST_FRAME_FD; a value that is not a descriptor number leaves
    // the signal unarmed and says why in `error`.
    static FirstFrameSignal FromEnvironment(std::string& error);

    FirstFrameSignal() = default;
    ~FirstFrameSignal();
    FirstFrameSignal(FirstFrameSignal&& other) noexcept;
    FirstFrameSignal& operator=(FirstFrameSignal&& other) noexcept;
    FirstFrameSignal(const FirstFrameSignal&) = delete;
    FirstFrameSignal& operator=(const FirstFrameSignal&) = delete;

    bool Armed() const { return fd_ >= 0; }
    // Writes the byte and closes the pipe; later calls do nothing.
    void Send();

  private:
    explicit FirstFrameSignal(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace ff
