#pragma once

#include <QString>

// Mouse work of the selection control shows its own failures instead of passing them to the
// window's event dispatch, which could not report them.
namespace SelectErrorBox {

void show(long number, const QString& description);

// Runs work; a failure ends it and is shown in a critical box.
template <class Work> void guard(Work&& work);

} // namespace SelectErrorBox

#include "base/ZlError.h"

#include <new>

template <class Work> void SelectErrorBox::guard(Work&& work)
{
    try {
        work();
    } catch (const ZlError& e) {
        show(e.number, e.description);
    } catch (const std::bad_alloc&) {
        show(7, QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        show(51, QString::fromLocal8Bit(e.what()));
    }
}
