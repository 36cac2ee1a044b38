#pragma once
// Response handlers of the game-server actions. The transport calls OnSuccess with the whole
// answer object when "ec" is 0, and OnFailed with the "status" text (or the "ec" value, or the
// exchange's error text) otherwise. Each handler checks the members it reads before it changes
// anything: an answer whose members have the wrong form changes nothing and raises nothing.
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>

namespace Gxtech {

class GxHttpResponse {
public:
    virtual ~GxHttpResponse() = default;
    virtual void OnSuccess(const nlohmann::ordered_json& data);
    virtual void OnFailed(const std::string& errMsg);
    // The handler's class name, used in its debug lines.
    virtual const char* Name() const { return "GxHttpResponse"; }
};

// NOLINTBEGIN(bugprone-macro-parentheses): Type names the class being declared
#define GX_RESPONSE_CLASS(Type)                                      \
    class Type : public GxHttpResponse {                             \
    public:                                                          \
        void OnSuccess(const nlohmann::ordered_json& data) override; \
        const char* Name() const override { return #Type; }          \
    };
// NOLINTEND(bugprone-macro-parentheses)

GX_RESPONSE_CLASS(BindWechatResponse)
GX_RESPONSE_CLASS(GetPlayerDataResponse)
GX_RESPONSE_CLASS(WithdrawConfigResponse)
GX_RESPONSE_CLASS(WithdrawRecordResponse)
GX_RESPONSE_CLASS(RankWithdrawConfigResponse)
GX_RESPONSE_CLASS(RankRewardDataResponse)
GX_RESPONSE_CLASS(RankWithdrawRecordResponse)
GX_RESPONSE_CLASS(GetCustomDataResponse)
GX_RESPONSE_CLASS(GetGameConfigResponse)
#undef GX_RESPONSE_CLASS

class LoginResponse : public GxHttpResponse {
public:
    void OnSuccess(const nlohmann::ordered_json& data) override;
    void OnFailed(const std::string& errMsg) override;
    const char* Name() const override { return "LoginResponse"; }
};

// Uploads: the base lines only.
class UploadUserDataResponse : public GxHttpResponse {
public:
    const char* Name() const override { return "UploadUserDataResponse"; }
};

class WithdrawResponse : public GxHttpResponse {
public:
    explicit WithdrawResponse(std::int32_t id = 0) : _id(id) {}
    void OnSuccess(const nlohmann::ordered_json& data) override;
    void OnFailed(const std::string& errMsg) override;
    const char* Name() const override { return "WithdrawResponse"; }
    // The tip shown for a failed withdrawal.
    static std::string FailureTip(const std::string& errMsg);
    std::int32_t _id;
};

class RankWithdrawResponse : public GxHttpResponse {
public:
    void OnSuccess(const nlohmann::ordered_json& data) override;
    void OnFailed(const std::string& errMsg) override;
    const char* Name() const override { return "RankWithdrawResponse"; }
    static std::string FailureTip(const std::string& errMsg);
};

// A response that hands the answer to its caller: the whole answer on success, the failure text
// otherwise (the game's own actions: run uploads, the day's board, a ranking's run).
class CallbackResponse : public GxHttpResponse {
public:
    using Success = std::function<void(const nlohmann::ordered_json& answer)>;
    using Failure = std::function<void(const std::string& errMsg)>;
    CallbackResponse(const char* name, Success success, Failure failure)
        : name_(name), success_(std::move(success)), failure_(std::move(failure)) {}
    void OnSuccess(const nlohmann::ordered_json& data) override;
    void OnFailed(const std::string& errMsg) override;
    const char* Name() const override { return name_; }

private:
    const char* name_;
    Success success_;
    Failure failure_;
};

class RankDataResponse : public GxHttpResponse {
public:
    RankDataResponse(std::string rankName, bool isOnlyMe) : _rankName(std::move(rankName)), _isOnlyMe(isOnlyMe) {}
    void OnSuccess(const nlohmann::ordered_json& data) override;
    void OnFailed(const std::string& errMsg) override;
    const char* Name() const override { return "RankDataResponse"; }
    std::string _rankName;
    bool _isOnlyMe;
};

}  // namespace Gxtech
