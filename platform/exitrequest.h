#pragma once

namespace brellow {

// Asks the platform to end the application. The platform may decline.
class ExitRequest
{
public:
    virtual ~ExitRequest() = default;
    virtual void requestExit() = 0;
};

// Ends the Qt event loop on its next turn.
class ApplicationExit final : public ExitRequest
{
public:
    void requestExit() override;
};

class RecordingExit final : public ExitRequest
{
public:
    void requestExit() override { ++requests; }
    int requests = 0;
};

}  // namespace brellow
