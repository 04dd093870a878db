/*
 * Builds the modal RegistrationWindow and runs its single exchange with the registration server.
 * Each built form gets its own RegistrationExchange, shared by the button and client handlers.
 * SubmitRegistration checks the boxes, and SendRegistration connects 客户1 and sends the request in
 * GBK. The data and close events collect the answer and judge it through JudgeCollectedAnswer.
 * Finish reports the verdict, marks the exchange finished and closes the window.
 */
#include "friends/registration_window.h"

#include <charconv>

#include "friends/registration_message.h"

namespace vel {
namespace {

constexpr const char* kWindow = "RegistrationWindow";
constexpr const char* kEditBoxes[] = {"编辑框1", "编辑框2", "编辑框3", "编辑框4", "编辑框5"};
constexpr const char* kCommunicationFailed =
    "与服务器通信失败,可能服务器维护中，请过20分钟后尝试";

ControlDef LimitedEditBox(std::string name, Rect rect, int maxLength) {
  ControlDef def = MakeControl(std::move(name), ControlKind::EditBox, rect);
  def.maxLength = maxLength;
  return def;
}

struct Endpoint {
  std::string host;
  int port = 0;  // 0: the address was not usable
};

// "host:port"; a port that is not a number from 1 to 65535 gives port 0.
Endpoint ParseEndpoint(const std::string& address) {
  // rfind takes the last colon, so "a:b:80" gives host "a:b" and port 80.
  const std::size_t colon = address.rfind(':');
  if (colon == std::string::npos) return {};
  Endpoint endpoint{address.substr(0, colon), 0};
  const char* first = address.data() + colon + 1;
  const char* last = address.data() + address.size();
  int port = 0;
  const auto [stop, error] = std::from_chars(first, last, port);
  // from_chars must consume every character: "80x" stops early and gives port 0, as do "0",
  // "70000" and an empty port.
  if (error == std::errc() && stop == last && port > 0 && port <= 65535) endpoint.port = port;
  return endpoint;
}

std::string BoxText(Window& w, const char* name) { return w.Any(name).Text(); }

// Tells the user how the exchange ended and closes the window; closing it
// ends the connection.
void Finish(Runtime& rt, RegistrationExchange& exchange, AnswerVerdict verdict) {
  // Set before the message box, so data or close events raised meanwhile, or by the disconnect
  // below, return at once.
  exchange.finished = true;
  if (verdict == AnswerVerdict::Accepted) {
    rt.MessageBox("已提交，等待管理员审核!。", "", MessageIcon::Information, MessageButtons::Ok);
  } else if (verdict == AnswerVerdict::Refused) {
    rt.MessageBox("QQ号已存在，请重新填写!.", "错误", MessageIcon::Warning, MessageButtons::Ok);
  } else {
    rt.MessageBox(kCommunicationFailed, "", MessageIcon::Error, MessageButtons::Ok);
  }
  Window* w = rt.FindWindow(kWindow);
  // The window may already be gone; the user has been told the outcome either way.
  if (w == nullptr) return;
  w->Get<TcpClient>("客户1").Disconnect();
  w->Close();
}

// Only the first 4 KiB are read: a second field still open there counts as
// never completed, whatever follows.
void JudgeCollectedAnswer(Runtime& rt, RegistrationExchange& exchange) {
  // With 5000 bytes collected, only the first 4096 are judged, with ended passed as false. A
  // second field still open within them stays Incomplete and then becomes Failed on the next line.
  const bool tooLong = exchange.answer.size() > kMaxAnswerBytes;
  const std::string collected = exchange.answer.substr(0, kMaxAnswerBytes);
  AnswerVerdict verdict = JudgeAnswer(rt.FromGbk(collected), exchange.ended && !tooLong);
  if (verdict == AnswerVerdict::Incomplete && tooLong) verdict = AnswerVerdict::Failed;
  if (verdict != AnswerVerdict::Incomplete) Finish(rt, exchange, verdict);
}

}  // namespace

FormDef RegistrationWindowForm(Runtime& rt) {
  // Captured by every handler below, so it lives as long as those handlers do; each new form
  // starts a fresh exchange.
  auto exchange = std::make_shared<RegistrationExchange>();
  FormDef form;
  form.name = kWindow;
  form.caption = "申请加入:";
  form.rect = {50, 50, 226, 225};
  std::vector<ControlDef>& c = form.controls;
  c.push_back(MakeControl("标签1", ControlKind::Label, {8, 8, 58, 24}, "Q Q 号码："));
  c.push_back(LimitedEditBox("编辑框1", {74, 8, 136, 24}, 15));
  c.push_back(MakeControl("标签5", ControlKind::Label, {8, 40, 58, 24}, "确认号码："));
  c.push_back(LimitedEditBox("编辑框2", {74, 37, 136, 24}, 15));
  c.push_back(MakeControl("标签2", ControlKind::Label, {8, 69, 58, 24}, "农场等级："));
  c.push_back(LimitedEditBox("编辑框3", {74, 69, 136, 24}, 3));
  c.push_back(MakeControl("标签3", ControlKind::Label, {8, 101, 58, 24}, "牧场等级："));
  c.push_back(LimitedEditBox("编辑框4", {74, 104, 136, 24}, 3));
  c.push_back(MakeControl("标签4", ControlKind::Label, {8, 136, 58, 24}, "加我要求："));
  c.push_back(LimitedEditBox("编辑框5", {72, 136, 136, 24}, 40));
  ControlDef submit = MakeControl("按钮2", ControlKind::Button, {120, 168, 90, 24}, "确认提交");
  submit.events.click = [&rt, exchange] { SubmitRegistration(rt, *exchange); };
  c.push_back(submit);
  ControlDef client = MakeControl("客户1", ControlKind::TcpClient, {0, 0, 0, 0});
  client.visible = false;
  client.events.dataArrival = [&rt, exchange](const std::string& bytes) {
    OnRegistrationAnswer(rt, *exchange, bytes);
  };
  client.events.connectionClosed = [&rt, exchange] { OnRegistrationClosed(rt, *exchange); };
  c.push_back(client);
  return form;
}

// A second press while a request is out does nothing.
void SubmitRegistration(Runtime& rt, RegistrationExchange& exchange) {
  if (exchange.started) return;
  Window& w = *rt.FindWindow(kWindow);
  for (const char* box : kEditBoxes) {
    // Any empty box stops the submission, including the confirming number.
    if (!BoxText(w, box).empty()) continue;
    rt.MessageBox("请将信息填写完整.", "", MessageIcon::Information, MessageButtons::Ok);
    return;
  }
  if (BoxText(w, "编辑框1") != BoxText(w, "编辑框2")) {
    rt.MessageBox("QQ号两次输入不匹配.", "错误", MessageIcon::Warning, MessageButtons::Ok);
    return;
  }
  SendRegistration(rt, exchange);
}

void SendRegistration(Runtime& rt, RegistrationExchange& exchange) {
  // Set before connecting, so a second press during a slow connect returns at once.
  exchange.started = true;
  Window& w = *rt.FindWindow(kWindow);
  TcpClient& client = w.Get<TcpClient>("客户1");
  const Endpoint server = ParseEndpoint(rt.RegistrationAddress());
  if (server.port == 0 || !client.Connect(server.host, server.port)) {
    Finish(rt, exchange, AnswerVerdict::Failed);
    return;
  }
  // The second box only confirms the first and is not sent.
  const RegistrationFields fields{BoxText(w, "编辑框1"), BoxText(w, "编辑框3"),
                                  BoxText(w, "编辑框4"), BoxText(w, "编辑框5")};
  if (!client.Send(rt.ToGbk(RegistrationRequest(fields)))) {
    Finish(rt, exchange, AnswerVerdict::Failed);
  }
}

// The answer may come in pieces: it is collected until its second field is
// complete. A zero byte ends it.
void OnRegistrationAnswer(Runtime& rt, RegistrationExchange& exchange, const std::string& bytes) {
  if (exchange.finished || !exchange.started || exchange.ended) return;
  const std::size_t zero = bytes.find('\0');
  // With no zero byte, npos keeps every byte. With one, that byte and everything after it are
  // dropped, and ended then makes later data events return at once.
  exchange.answer += bytes.substr(0, zero);
  if (zero != std::string::npos) exchange.ended = true;
  JudgeCollectedAnswer(rt, exchange);
}

void OnRegistrationClosed(Runtime& rt, RegistrationExchange& exchange) {
  // A close before anything was sent is ignored. After that, it ends the answer, so a two-piece
  // answer without a trailing bar can be judged.
  if (exchange.finished || !exchange.started) return;
  exchange.ended = true;
  JudgeCollectedAnswer(rt, exchange);
}

}  // namespace vel
