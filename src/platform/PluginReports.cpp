/*
 * Finds rows of kPluginReports by wire name or by value, and queues a report for
 * engine::PluginMessages under the names in its row.
 */
#include "platform/PluginReports.h"

#include "engine/JavaBridge.h"

namespace VektaFramework {

std::optional<PluginReport> FindPluginReport(std::string_view object, std::string_view method) {
    for (const auto& r : kPluginReports)
        if (object == r.object && method == r.method) return r.report;
    return std::nullopt;
}

const PluginReportName& NameOf(PluginReport report) {
    for (const auto& r : kPluginReports)
        if (r.report == report) return r;
    return kPluginReports[0];  // every value has its row (the table test checks)
}

void PostPluginReport(PluginReport report, std::string argument) {
    // The reference stays valid, as the table has static storage.
    const PluginReportName& name = NameOf(report);
    engine::PluginMessages::Post(name.object, name.method, std::move(argument));
}

}  // namespace VektaFramework
