#pragma once

#include "markup/DrawMarkup.h"
#include "markup/DrawOp.h"

#include <QJsonObject>

#include <vector>

namespace lumetta::view {

// What --hit prints: the hit test's return value and the anchor it found.
QJsonObject HitJson(bool result, const MarkupResult& out);

// What --dump prints: the layout's measures and every drawing operation, in order.
QJsonObject DumpJson(const MarkupResult& out, const std::vector<DrawOp>& ops);

} // namespace lumetta::view
