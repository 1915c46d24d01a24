// SPDX-License-Identifier: MIT
#include "console/routing_file.h"

#include "catalogue/matrix_option.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// 1 and 2 carry video, and 0 and 2 carry audio; any other value carries neither.
bool carriesVideo(int signalKind)
{
    return signalKind == 1 || signalKind == 2;
}

bool carriesAudio(int signalKind)
{
    return signalKind == 0 || signalKind == 2;
}

QString kindWords(int signalKind)
{
    // Every value other than 0 or 1 is worded as video and audio.
    return signalKind == 0   ? QStringLiteral("audio only")
           : signalKind == 1 ? QStringLiteral("video only")
                             : QStringLiteral("video and audio");
}

// A JSON value in the file's own spelling, for messages.
QByteArray jsonText(const QJsonValue &value)
{
    // QJsonDocument writes only arrays and objects, so the value is wrapped in a one-element array
    // and the brackets are cut off. The text hi comes out as "hi", with its quotes.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// 1-based line and column of a byte offset.
QString placeOf(const QByteArray &text, int offset)
{
    const QByteArray before = text.left(offset);
    const int line = int(before.count('\n')) + 1;
    const int column = int(offset - (before.lastIndexOf('\n') + 1)) + 1;
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

// Reads the members of the file's object, keeping the first problem met.
class FieldReader {
public:
    // Only the first failure is kept. One reader can run through many fields and still report the
    // earliest problem.
    QString problem;

    bool failed() const { return !problem.isEmpty(); }

    void fail(const QString &field, const QString &what)
    {
        if (problem.isEmpty())
            problem = QStringLiteral("field \"%1\": %2").arg(field, what);
    }

    // A whole number from low to high; nothing when absent (and required is
    // false) or wrong.
    std::optional<int> number(const QJsonObject &object, const QString &key, const QString &field, int low, int high,
                              bool required = true)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined()) {
            if (required)
                fail(field, QStringLiteral("missing"));
            return std::nullopt;
        }
        // A non-number gives NaN and fails isDouble. 3.5 fails the floor test, while 4 and 4.0
        // both pass.
        const double d = value.toDouble(std::nan(""));
        if (!value.isDouble() || std::floor(d) != d) {
            fail(field, QStringLiteral("%1 is not a whole number").arg(QString::fromUtf8(jsonText(value))));
            return std::nullopt;
        }
        // The range is checked on the double before the cast, so a value like 1e12 is refused
        // rather than cast to int.
        if (d < low || d > high) {
            fail(field,
                 QStringLiteral("%1 is outside %2 ... %3").arg(QString::fromUtf8(jsonText(value))).arg(low).arg(high));
            return std::nullopt;
        }
        return int(d);
    }

    // Unlike number(), required has no default. null, numbers and arrays in place of text are
    // refused.
    std::optional<QString> text(const QJsonObject &object, const QString &key, const QString &field, bool required)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined()) {
            if (required)
                fail(field, QStringLiteral("missing"));
            return std::nullopt;
        }
        if (!value.isString()) {
            fail(field, QStringLiteral("%1 is not a text").arg(QString::fromUtf8(jsonText(value))));
            return std::nullopt;
        }
        return value.toString();
    }
};

RoutingFileRead refused(const QString &problem)
{
    return {std::nullopt, problem};
}

} // namespace

RoutingSnapshot SnapshotOf(const RoutingModel &model, const PortNameLookup &names)
{
    RoutingSnapshot snapshot;
    if (const MatrixOption *option = model.option()) {
        // Falls back to the matrix name when the option has no model name.
        snapshot.model = option->modelName.isEmpty() ? option->matrixName : option->modelName;
        snapshot.series = option->modelSeries;
        snapshot.signalKind = option->signalKind;
    }
    snapshot.inputs = model.inputCount();
    snapshot.outputs = model.outputCount();
    // Local time written with its UTC offset, so the ISO text ends in a zone such as +02:00.
    snapshot.time = QDateTime::currentDateTime()
                        .toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
                        .toString(Qt::ISODate);
    // One route per output, 1..outputs, with both current video and audio. RoutingFileText drops
    // whatever the kind does not carry.
    for (int output = 1; output <= snapshot.outputs; ++output) {
        const OutputRoutes routes = model.routesOf(output);
        snapshot.routes.push_back(
            {output, routes.currentVideo, routes.currentAudio, names ? names(PortKind::Output, output) : QString()});
    }
    if (names) {
        // Only named inputs are stored, so empty names never reach the file.
        for (int input = 1; input <= snapshot.inputs; ++input)
            if (const QString name = names(PortKind::Input, input); !name.isEmpty())
                snapshot.inputNames.insert(input, name);
    }
    return snapshot;
}

QByteArray RoutingFileText(const RoutingSnapshot &snapshot, const QJsonObject &extra)
{
    // Written by hand, so that the members keep a reader's order and each
    // route takes one line; every value goes through QJsonDocument.
    QByteArrayList members;
    // Each member sits on its own line, indented two spaces, with its value in compact JSON.
    const auto member = [&](const char *key, const QJsonValue &value) {
        members << QByteArray("  \"") + key + "\": " + jsonText(value);
    };
    // The order is fixed: format, model, series, counts, then description and time when set, then
    // input names, routes and the extra members.
    member("format", RoutingSnapshot::Format);
    member("model", snapshot.model);
    member("series", snapshot.series);
    member("inputs", snapshot.inputs);
    member("outputs", snapshot.outputs);
    if (!snapshot.description.isEmpty())
        member("description", snapshot.description);
    if (!snapshot.time.isEmpty())
        member("time", snapshot.time);
    QJsonObject names;
    // QJsonObject keeps its keys sorted as text, so input "10" is written before input "2".
    for (auto it = snapshot.inputNames.begin(); it != snapshot.inputNames.end(); ++it)
        names.insert(QString::number(it.key()), it.value());
    member("input_names", names);

    QByteArrayList routes;
    for (const RoutingSnapshot::Route &route : snapshot.routes) {
        QByteArray line = "    {\"output\": " + QByteArray::number(route.output);
        // Video and audio keys appear only when the kind carries them; ParseRoutingFile takes
        // their presence as the file's kind.
        if (carriesVideo(snapshot.signalKind))
            line += ", \"video\": " + QByteArray::number(route.video);
        if (carriesAudio(snapshot.signalKind))
            line += ", \"audio\": " + QByteArray::number(route.audio);
        if (!route.name.isEmpty())
            line += ", \"name\": " + jsonText(route.name);
        routes << line + "}";
    }
    // An empty routes list is written on one line as [].
    members << (routes.isEmpty() ? QByteArray("  \"routes\": []") : "  \"routes\": [\n" + routes.join(",\n") + "\n  ]");
    // Extra members come after routes, in QJsonObject's key order.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        members << "  " + jsonText(it.key()) + ": " + jsonText(it.value());
    return "{\n" + members.join(",\n") + "\n}\n";
}

FileWriteResult WriteRoutingFile(const QString &path, const RoutingSnapshot &snapshot)
{
    // Writes the text with no extra members; ReplaceFileContent does the writing.
    return ReplaceFileContent(path, RoutingFileText(snapshot));
}

RoutingFileRead ParseRoutingFile(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // A syntax error is reported by line and column, worked out from the parser's byte offset.
    if (error.error != QJsonParseError::NoError)
        return refused(QStringLiteral("%1: %2").arg(placeOf(text, error.offset), error.errorString()));
    if (!document.isObject())
        return refused(QStringLiteral("the file holds no JSON object"));
    const QJsonObject root = document.object();

    FieldReader read;
    RoutingSnapshot s;
    // format must be a whole number of at least 1. A value above Format is refused as newer, but
    // reading goes on, since only the first problem is kept.
    const std::optional<int> format = read.number(root, "format", "format", 1, 1 << 30);
    if (format && *format > RoutingSnapshot::Format)
        read.fail("format",
                  QStringLiteral("%1 is newer than this program reads (%2)").arg(*format).arg(RoutingSnapshot::Format));
    s.model = read.text(root, "model", "model", true).value_or(QString());
    // A model of only spaces counts as empty.
    if (!read.failed() && s.model.trimmed().isEmpty())
        read.fail("model", QStringLiteral("empty"));
    s.series = read.text(root, "series", "series", true).value_or(QString());
    // The counts must be 1..256. A failed count reads as 0, but the failure returns below before
    // anything uses it.
    s.inputs = read.number(root, "inputs", "inputs", 1, 256).value_or(0);
    s.outputs = read.number(root, "outputs", "outputs", 1, 256).value_or(0);
    s.description = read.text(root, "description", "description", false).value_or(QString());
    s.time = read.text(root, "time", "time", false).value_or(QString());
    // Every top-level field has been read at this point; only the first problem found is reported.
    if (read.failed())
        return refused(read.problem);

    const QJsonValue names = root.value("input_names");
    // input_names may be absent. An undefined value's toObject() is empty, so the loop does
    // nothing.
    if (!names.isUndefined() && !names.isObject())
        return refused(QStringLiteral("field \"input_names\": not an object of input numbers and names"));
    const QJsonObject nameObject = names.toObject();
    for (auto it = nameObject.begin(); it != nameObject.end(); ++it) {
        const QString field = "input_names." + it.key();
        bool ok = false;
        const int input = it.key().toInt(&ok);
        // Keys must be input numbers in 1..inputs; with 8 inputs, "9" or "x" is refused.
        if (!ok || input < 1 || input > s.inputs)
            return refused(
                QStringLiteral("field \"%1\": \"%2\" is no input of 1 ... %3").arg(field, it.key()).arg(s.inputs));
        if (!it.value().isString())
            return refused(
                QStringLiteral("field \"%1\": %2 is not a text").arg(field, QString::fromUtf8(jsonText(*it))));
        // Empty names are accepted but not kept.
        if (!it.value().toString().isEmpty())
            s.inputNames.insert(input, it.value().toString());
    }

    const QJsonValue routes = root.value("routes");
    if (routes.isUndefined())
        return refused(QStringLiteral("field \"routes\": missing"));
    if (!routes.isArray())
        return refused(QStringLiteral("field \"routes\": not a list"));
    const QJsonArray list = routes.toArray();
    std::set<int> seen;
    bool anyVideo = false;
    bool anyAudio = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString field = QStringLiteral("routes[%1]").arg(i);
        if (!list[i].isObject())
            return refused(QStringLiteral("field \"%1\": not an object").arg(field));
        const QJsonObject entry = list[i].toObject();
        RoutingSnapshot::Route route;
        // output must be in 1..outputs. video and audio may be absent, or range from 0 to inputs.
        route.output = read.number(entry, "output", field + ".output", 1, s.outputs).value_or(0);
        // Presence is recorded separately, because an absent key reads back as 0, just like an
        // explicit 0.
        const bool video = entry.contains("video");
        const bool audio = entry.contains("audio");
        route.video = read.number(entry, "video", field + ".video", 0, s.inputs, false).value_or(0);
        route.audio = read.number(entry, "audio", field + ".audio", 0, s.inputs, false).value_or(0);
        route.name = read.text(entry, "name", field + ".name", false).value_or(QString());
        if (read.failed())
            return refused(read.problem);
        // A route must name at least one signal.
        if (!video && !audio)
            return refused(QStringLiteral("field \"%1\": neither \"video\" nor \"audio\"").arg(field));
        // Every route carries the same signals: those of the file's switcher.
        if (i > 0 && (video != anyVideo || audio != anyAudio))
            return refused(QStringLiteral("field \"%1\": carries %2, the routes before it %3")
                               .arg(field,
                                    kindWords(video && audio ? 2
                                              : video        ? 1
                                                             : 0),
                                    kindWords(anyVideo && anyAudio ? 2
                                              : anyVideo           ? 1
                                                                   : 0)));
        // After the first route these always equal the first route's presence, since a different
        // one is refused above.
        anyVideo = video;
        anyAudio = audio;
        // Each output may appear once; a second entry for output 3 is refused where it stands.
        if (!seen.insert(route.output).second)
            return refused(
                QStringLiteral("field \"%1.output\": output %2 is listed twice").arg(field).arg(route.output));
        s.routes.push_back(route);
    }
    // Both signals give 2, video alone 1 and audio alone 0. An empty list gives 2, which
    // SnapshotMismatch ignores for an empty file.
    s.signalKind = anyVideo && anyAudio ? 2 : anyVideo ? 1 : anyAudio ? 0 : 2;
    // Sorted by output, so the order of the entries in the file does not matter.
    std::sort(s.routes.begin(), s.routes.end(),
              [](const RoutingSnapshot::Route &a, const RoutingSnapshot::Route &b) { return a.output < b.output; });
    return {s, {}};
}

RoutingFileRead ReadRoutingFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("%1: %2").arg(path, file.errorString()));
    RoutingFileRead read = ParseRoutingFile(file.readAll());
    // Problems found in the text get the path in front, as open failures do.
    if (!read.problem.isEmpty())
        read.problem = QStringLiteral("%1: %2").arg(path, read.problem);
    return read;
}

QString SnapshotMismatch(const RoutingSnapshot &snapshot, const MatrixOption &option)
{
    const QString here = option.modelName.isEmpty() ? option.matrixName : option.modelName;
    const auto same = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    // The file's model may match either the model name or the matrix name, without regard to case.
    const bool sameModel = same(snapshot.model, here) || same(snapshot.model, option.matrixName);
    // A missing series on either side counts as the same series.
    const bool sameSeries =
        snapshot.series.isEmpty() || option.modelSeries.isEmpty() || same(snapshot.series, option.modelSeries);
    const bool sameSize = snapshot.inputs == option.inputCount && snapshot.outputs == option.outputCount;
    // A file without routes says nothing about signals, so any kind passes.
    const bool sameKind = snapshot.routes.empty() || snapshot.signalKind == option.signalKind;
    if (sameModel && sameSeries && sameSize && sameKind)
        return {};
    // The series and a space come before the model only when a series is set; for example "S 16
    // (16 x 16, video only)".
    const auto described = [](const QString &series, const QString &model, int inputs, int outputs, int kind) {
        return QStringLiteral("%1%2 (%3 x %4, %5)")
            .arg(series.isEmpty() ? QString() : series + ' ', model)
            .arg(inputs)
            .arg(outputs)
            .arg(kindWords(kind));
    };
    return QStringLiteral("The routing file is for %1, but this switcher is %2.")
        .arg(described(snapshot.series, snapshot.model, snapshot.inputs, snapshot.outputs, snapshot.signalKind),
             described(option.modelSeries, here, option.inputCount, option.outputCount, option.signalKind));
}

// For each file route whose output exists on the model, lists every carried signal whose live
// input differs, audio before video.
std::vector<RouteDifference> RoutingDifferences(const RoutingModel &model, const RoutingSnapshot &snapshot)
{
    std::vector<RouteDifference> differences;
    // Uses the switcher's kind, not the file's; SnapshotMismatch is where the two are compared.
    const int kind = model.signalKind();
    for (const RoutingSnapshot::Route &route : snapshot.routes) {
        if (route.output < 1 || route.output > model.outputCount())
            continue;
        const OutputRoutes live = model.routesOf(route.output);
        if (carriesAudio(kind) && live.currentAudio != route.audio)
            differences.push_back({route.output, RouteSignal::Audio, live.currentAudio, route.audio});
        if (carriesVideo(kind) && live.currentVideo != route.video)
            differences.push_back({route.output, RouteSignal::Video, live.currentVideo, route.video});
    }
    return differences;
}

// The model is set to hold changes rather than make them at once, and earlier pending selections
// are dropped, before the differences are selected. Returns how many selections were made.
int HoldRoutingFile(RoutingModel &model, const RoutingSnapshot &snapshot)
{
    model.setImmediateChanges(false);
    model.DiscardPending();
    const std::vector<RouteDifference> differences = RoutingDifferences(model, snapshot);
    // Input 0 holds the route in force, which Take closes.
    for (const RouteDifference &difference : differences)
        model.Select(difference.file, difference.output, difference.signal);
    return int(differences.size());
}
