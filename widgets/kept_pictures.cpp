// SPDX-License-Identifier: MIT
#include "widgets/kept_pictures.h"

#include <QList>

namespace {

// One entry per owner, because keep removes an owner's earlier entry before appending.
struct Kept {
    const void *owner;
    qint64 bytes;
    std::function<void()> drop;
};

// Hidden longest ago first. All on the GUI thread, like the views.
QList<Kept> &kept()
{
    static QList<Kept> views;
    return views;
}

qint64 budget = KeptPictures::BudgetBytes;

void trim()
{
    // The oldest entries are dropped one at a time until the total fits. An entry larger than the
    // whole budget is dropped as well.
    while (!kept().isEmpty() && KeptPictures::keptBytes() > budget) {
        // The entry is taken out before drop runs, so a release from inside drop finds nothing to
        // remove.
        const Kept oldest = kept().takeFirst();
        oldest.drop();
    }
}

} // namespace

void KeptPictures::keep(const void *owner, qint64 bytes, std::function<void()> drop)
{
    release(owner);
    kept().append({owner, bytes, std::move(drop)});
    trim();
}

void KeptPictures::release(const void *owner)
{
    kept().removeIf([owner](const Kept &view) { return view.owner == owner; });
}

qint64 KeptPictures::keptBytes()
{
    qint64 sum = 0;
    for (const Kept &view : kept())
        sum += view.bytes;
    return sum;
}

void KeptPictures::setBudget(qint64 bytes)
{
    budget = bytes;
    // Lowering the budget drops pictures at once.
    trim();
}
