/*
 * Turns a numeric result code of the identity service into the Chinese text for it. GetMsg walks a
 * fixed table of codes and messages and returns the text of the matching row, or an empty text
 * when no row has the number, so a caller may pass in whatever number the service sent.
 */
#include <utility>

#include "identity/IdentityErrorCode.h"

namespace VektaFramework {

std::string IdentityErrorMsg::GetMsg(std::int64_t errorCode) {
    using C = IdentityErrorCode;
    // Built once and shared by later calls; the rows point at string literals, and a text is
    // copied only into the result.
    static const std::pair<C, const char*> kMessages[] = {
        {C::OK, "请求成功"},
        {C::SYS_ERROR, "系统错误"},
        {C::SYS_REQ_RESOURCE_NOT_EXIST, "接口请求的资源不存在"},
        {C::SYS_REQ_METHOD_ERROR, "接口请求方式错误"},
        {C::SYS_REQ_HEADER_MISS_ERROR, "接口请求核心参数缺失"},
        {C::SYS_REQ_IP_ERROR, "接口请求IP地址非法"},
        {C::SYS_REQ_BUSY_ERROR, "接口请求超出流量限制"},
        {C::SYS_REQ_EXPIRE_ERROR, "接口请求过期"},
        {C::SYS_REQ_PARTNER_ERROR, "接口请求方身份非法"},
        {C::SYS_REQ_PARTNER_AUTH_DISABLE, "接口请求方权限未启用"},
        {C::SYS_REQ_AUTH_ERROR, "接口请求方无该接口权限"},
        {C::SYS_REQ_PARTNER_AUTH_ERROR, "接口请求方身份核验错误"},
        {C::SYS_REQ_PARAM_CHECK_ERROR, "接口请求报文核验失败"},
        {C::BUS_AUTH_IDNUM_ILLEGAL, "身份证号格式校验失败"},
        {C::BUS_AUTH_RESOURCE_LIMIT, "实名认证条目已达上限"},
        {C::BUS_AUTH_CODE_NO_AUTH_RECODE, "无该编码提交的实名认证记录"},
        {C::BUS_AUTH_CODE_ALREADY_IN_USE, "编码已经被占用"},
        {C::BUS_AUTH_NAME_ILLEGAL, "姓名合法性校验错误"},
        {C::BUS_AUTH_PLAYERID_ERROR, "PlayerId生成错误"},
        {C::BUS_COLL_PARTIAL_ERROR, "行为数据部分上报失败"},
        {C::BUS_COLL_BEHAVIOR_NULL_ERROR, "行为数据为空"},
        {C::BUS_COLL_OVER_LIMIT_COUNT, "行为数据超出条目数量限制"},
        {C::BUS_COLL_NO_INVALID, "行为数据编码错误"},
        {C::BUS_COLL_BEHAVIOR_TIME_ERROR, "行为发生时间错误"},
        {C::BUS_COLL_PLAYER_MODE_INVALID, "用户类型无效"},
        {C::BUS_COLL_BEHAVIOR_MODE_INVALID, "行为类型无效"},
        {C::BUS_COLL_PLAYERID_MISS, "缺失PI（用户唯一标识）值"},
        {C::BUS_COLL_DEVICEID_MISS, "缺失DI（设备标识）值"},
        {C::BUS_COLL_PLAYERID_INVALID, "PI（用户唯一标识）值无效"},
        {C::TEST_SYS_ERROR, "测试系统错误"},
        {C::TEST_TASK_NOT_EXIST, "测试任务不存在"},
        {C::TEST_PARAM_INVALID_ERROR, "测试参数无效"},
    };
    // The enum value is widened to 64 bits; narrowing `errorCode` instead would let 4294967296
    // become 0 and read as OK.
    for (const auto& [code, message] : kMessages)
        if (static_cast<std::int64_t>(code) == errorCode) return message;
    return {};
}

}  // namespace VektaFramework
