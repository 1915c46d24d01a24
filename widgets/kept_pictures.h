// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include <functional>

// The pictures of views not on show, kept so that a page shown again only
// copies them. Their bytes stay within BudgetBytes: past it, the pictures of
// the views hidden longest ago are dropped first (they are drawn again when
// their page comes back). Two line views at 256 x 256 take about 30 MB.
class KeptPictures {
public:
    static constexpr qint64 BudgetBytes = qint64(48) << 20;

    // `owner` went out of sight holding `bytes` of pictures; `drop` frees them.
    static void keep(const void *owner, qint64 bytes, std::function<void()> drop);
    // `owner` is on show again, or gone: its pictures are no longer counted.
    static void release(const void *owner);
    static qint64 keptBytes();
    // For tests: another budget (the default when none is given).
    static void setBudget(qint64 bytes = BudgetBytes);
};
