/*
 * Supplies the plain service, which hands each address to CPath's default browser call whatever
 * the second argument says.
 */
#include "MainWindowServices.h"

#include "CPath.h"

namespace {

class StandInMainWindow : public MainWindowServices
{
public:
    void WWWBrowse(const QString& sAddress, bool) override { CPath::StartDefaultBrowser(nullptr, sAddress); }
};

} // namespace

std::unique_ptr<MainWindowServices> MainWindowServices::createReal()
{
    return std::make_unique<StandInMainWindow>();
}
