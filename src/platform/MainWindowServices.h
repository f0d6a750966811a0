#pragma once

#include "base/Service.h"
#include <QString>
#include <memory>

// What the link code needs of the main window. Until the window exists a plain stand-in serves;
// the window installs itself with ScopedService when it starts.
class MainWindowServices
{
public:
    virtual ~MainWindowServices() = default;
    // Shows a web page or an HTML file in the user's default browser; a failure is silent.
    virtual void WWWBrowse(const QString& sAddress, bool bUseIE) = 0;

    static MainWindowServices& get() { return Service<MainWindowServices>::get(); }
    static std::unique_ptr<MainWindowServices> createReal();
};
