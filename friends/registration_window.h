// RegistrationWindow: the form through which a player applies to be listed
// in the friend directory, and its exchange with the registration server.
#pragma once

#include <memory>
#include <string>

#include "runtime/runtime_services.h"

namespace vel {

// What one opening of the window knows about its exchange with the server;
// every opening starts afresh.
struct RegistrationExchange {
  bool started = false;   // a request went out (or its connect was tried)
  bool finished = false;  // the user has been told the outcome
  bool ended = false;     // the server closed, or the answer ended in a zero byte
  std::string answer;     // GBK bytes received so far
};

FormDef RegistrationWindowForm(Runtime& rt);

// 按钮2 "确认提交": validates the boxes, then sends.
void SubmitRegistration(Runtime& rt, RegistrationExchange& exchange);
// Connects 客户1 and sends the request; the answer comes as an event.
void SendRegistration(Runtime& rt, RegistrationExchange& exchange);
// 客户1's data arrival: collects the answer and acts once its second field is known.
void OnRegistrationAnswer(Runtime& rt, RegistrationExchange& exchange, const std::string& bytes);
// 客户1's peer closed the connection.
void OnRegistrationClosed(Runtime& rt, RegistrationExchange& exchange);

}  // namespace vel
