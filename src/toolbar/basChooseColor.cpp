/*
 * Keeps sixteen custom colours in one process-wide array and runs the colour dialog on it.
 * ShowColorDialog can refill the array from the user's settings, parsing entries with
 * customColorFromText; the dialog then gets a pointer to the array itself, so a change made
 * through it is still present at the next call that skips loading.
 */
#include "basChooseColor.h"

#include "platform/CommonDialog.h"
#include "platform/Registry.h"
#include "platform/SystemColors.h"

#include <QString>

namespace {

const Registry::Key& customColoursKey()
{
    static const Registry::Key key{Registry::RootKey::CurrentUser,
                                   QStringLiteral("Software\\VB and VBA Program Settings\\Ovrel Non-OVK User "
                                                  "Settings\\CustomColours")};
    return key;
}

} // namespace

std::array<ColorValue, 16>& basChooseColor::CustomColors()
{
    static std::array<ColorValue, 16> colours{};
    return colours;
}

// Reads the longest numeric prefix and ignores the rest, so "&HFF8000&" gives 0xFF8000 and "12abc"
// gives 12. At most eight digits are taken after "&H", which fits 32 bits; "&H" alone fails to
// convert and yields 0.
std::int32_t basChooseColor::customColorFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        qsizetype n = 2;
        while (n < t.size() && n < 10 && QStringLiteral("0123456789abcdefABCDEF").contains(t[n]))
            ++n;
        bool ok = false;
        const quint32 v = t.mid(2, n - 2).toUInt(&ok, 16);
        return ok ? static_cast<std::int32_t>(v) : 0;
    }
    qsizetype n = 0;
    if (n < t.size() && (t[n] == u'-' || t[n] == u'+'))
        ++n;
    while (n < t.size() && t[n] >= u'0' && t[n] <= u'9')
        ++n;
    bool ok = false;
    // Parsed in 64 bits and then cut: "4294967295" becomes -1, while a number beyond 64 bits fails
    // and gives 0.
    const qlonglong v = t.left(n).toLongLong(&ok);
    // Beyond the 32-bit range a number keeps its low 32 bits.
    return ok ? static_cast<std::int32_t>(static_cast<quint32>(v)) : 0;
}

std::optional<ColorValue> basChooseColor::ShowColorDialog(QWidget* OwnerWindow, ColorValue InitialColor, bool,
                                                          bool LoadCustomColors)
{
    auto& custom = CustomColors();
    if (LoadCustomColors) {
        const Registry settings;
        for (int i = 0; i < 16; ++i) {
            const auto v = settings.value(customColoursKey(), QString::number(i));
            const QString text = v ? v->toText() : QString();
            // An entry with text but no leading number becomes 0, black, unlike a missing or empty
            // one.
            custom[static_cast<size_t>(i)] =
                text.isEmpty() ? Colors::White : static_cast<ColorValue>(customColorFromText(text));
        }
    }
    CommonDialog::ColorRequest request;
    request.initial = SystemColors::toQColor(InitialColor);
    request.customColors = &custom;
    request.parent = OwnerWindow;
    const auto chosen = CommonDialog::get().colorDialog(request);
    if (!chosen || !chosen->isValid())
        return std::nullopt;
    return Colors::fromQColor(*chosen);
}
