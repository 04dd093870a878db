// The registration protocol's texts: the request a player sends and the
// judgement of the server's answer.
#pragma once

#include <cstddef>
#include <string>

namespace vel {

// Answers are read up to this many bytes; a longer one that has not yet
// told its second field is a failure.
inline constexpr std::size_t kMaxAnswerBytes = 4096;

struct RegistrationFields {
  std::string qq, farmLevel, pastureLevel, condition;
};

// "注册|Q|F|P|R" (UTF-8). A "|" typed into a field becomes the full-width
// "｜", so no field can split the message into more than five.
std::string RegistrationRequest(const RegistrationFields& fields);

enum class AnswerVerdict {
  Incomplete,  // the second field may still grow: wait for more
  Accepted,    // the second field is "成功"
  Refused,     // any other second field: the number is already listed or waiting
  Failed,      // no second field, an empty one, or too long an answer
};

// Judges the answer text collected so far. `ended`: nothing more comes (the
// server closed, or the answer ended in a zero byte).
AnswerVerdict JudgeAnswer(const std::string& text, bool ended);

}  // namespace vel
