// Addresses come from documents, the clipboard and drops: every path operation must take any
// text. The input is a page address and a link, separated by the first line break; its bytes are also
// read as the start of a script.
#include "commands/CommandWords.h"
#include "commands/RunCommand.h"
#include "commands/ScriptLine.h"
#include "platform/CPath.h"
#include "render/SvgLink.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype cut = input.indexOf(QLatin1Char('\n'));
    const QString page = cut < 0 ? input : input.left(cut);
    const QString link = cut < 0 ? QString() : input.mid(cut + 1);

    ScriptLine::parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (const QString& s : {page, link}) {
        CPath::IsUrl(s);
        CPath::IsPathRelative(s);
        CPath::IsPathARoot(s);
        CPath::IsPathNetPath(s);
        CPath::GetFileName(s);
        CPath::GetPath(s);
        CPath::GetRootWeb(s);
        CPath::UseFileNameOrUrlAsDescription(s);
        CPath::CanonicalizeUrl(s, 0);
        CPath::CanonicalizeUrl(s, 0x20000000);
        CPath::IsExecutableCode(s);
        RunCommand::build(s, {});
        CommandWords::of(s, QStringLiteral("/home/u"));
        QString exe, args;
        CPath::ExtractExecutableAndArgs(s, exe, args);
        CPath::ResolveHTMLSVGExportName(s, 6);
        CPath::ConvertSpecialCharactersToNormal(s);
        SvgLink::rewrittenAddress(s, true, 6, 2);
        SvgLink::targetType(s, true);
    }
    CPath::CountLetters(page, link);
    CPath::GetRelativePath(page, link);
    CPath::GetRootRelativePathToFile(page, link);
    CPath::GetAbsolutePath(page, link);
    CPath::GetAbsolutePathToFileWeb(page, link);
    CPath::GetAnyAbsolutePath(page, link);
    CPath::BuildPath(page, link);
    return 0;
}
