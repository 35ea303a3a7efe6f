#include "app/HandOver.h"

#include "model/RequestSlots.h"
#include "plat/qt/InstanceChannel.h"

#include <QElapsedTimer>
#include <QThread>
#include <cerrno>
#include <ostream>

namespace {

constexpr int ReplyTimeoutMs = 10000;

void ReportNotHandedOver(std::ostream &err, const std::vector<std::string> &texts, std::size_t from,
                         const char *why) {
  err << "torvel: " << why << "; not handed over:";
  for (std::size_t i = from; i < texts.size(); ++i)
    err << ' ' << texts[i];
  err << '\n';
}

bool ConnectWithRetry(plat::InstanceClient &client, const QString &path, int retryMs) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    if (client.Connect(path, 1000)) return true;
    if (clock.elapsed() >= retryMs) return false;
    // The lock is held, so an instance is starting and will listen soon.
    QThread::msleep(50);
  }
}

// Sends one text; returns false when the instance refused it or the
// connection failed.
bool SendText(plat::InstanceClient &client, const std::string &text, bool *connectionFailed) {
  auto send = [&](uint32_t msg, int64_t w, int64_t l) {
    auto r = client.Send({msg, w, l}, ReplyTimeoutMs);
    if (!r) *connectionFailed = true;
    return r;
  };
  auto slot = send(WM_REQUEST_BEGIN, static_cast<unsigned char>(text[0]), 0);
  if (!slot || *slot == 0) return false;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (!send(WM_REQUEST_APPEND, *slot, static_cast<unsigned char>(text[i]))) return false;
  return send(WM_REQUEST_COMMAND, *slot, RequestOpen) &&
         send(WM_REQUEST_COMMAND, *slot, RequestRelease);
}

} // namespace

std::vector<std::string> RelativeArguments(const std::vector<std::string> &args) {
  std::vector<std::string> relative;
  for (const std::string &a : args)
    if (AbsoluteArgument(a, "/") != a) relative.push_back(a);
  return relative;
}

std::string AbsoluteArgument(const std::string &arg, const std::string &cwd) {
  if (arg.empty() || arg == NoFileText || arg[0] == '/') return arg;
  return cwd + (cwd.ends_with('/') ? "" : "/") + arg;
}

std::vector<std::string> HandOverTexts(const std::vector<std::string> &args,
                                       const std::string &cwd) {
  std::vector<std::string> texts;
  for (const std::string &a : args)
    if (!a.empty()) texts.push_back(AbsoluteArgument(a, cwd));
  if (args.empty()) texts.push_back(NoFileText);
  return texts;
}

int HandOver(const std::vector<std::string> &texts, const std::string &socketPath, int retryMs,
             std::ostream &err) {
  plat::InstanceClient client;
  if (!ConnectWithRetry(client, QString::fromStdString(socketPath), retryMs)) {
    ReportNotHandedOver(err, texts, 0, "the running instance does not answer");
    return 1;
  }
  int status = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The instance would refuse it after all its bytes had come, answering
    // the open like any other: the launch says it here, and goes on.
    if (texts[i].size() > TRequestSlots::MaxText) {
      err << "torvel: longer than " << TRequestSlots::MaxText
          << " bytes, not handed over: " << texts[i] << '\n';
      status = 1;
      continue;
    }
    bool connectionFailed = false;
    if (!SendText(client, texts[i], &connectionFailed)) {
      ReportNotHandedOver(err, texts, i,
                          connectionFailed ? "the running instance stopped answering"
                                           : "the running instance refused the request");
      return 1;
    }
  }
  return status;
}
