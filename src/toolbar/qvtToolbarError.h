#pragma once

#include "base/ZlError.h"

// A numbered error of a toolbar, with the source it names: "<program>.qvtToolbar:<procedure>".
struct qvtToolbarError : ZlError
{
    qvtToolbarError(long n, QString d, QString s) : ZlError(n, std::move(d)), source(std::move(s)) {}
    QString source;
};
