/*
 * Builds the bar-separated registration request and judges the server's bar-separated answer by
 * its second field. SplitAtBars cuts the answer into pieces, JudgeSecondField turns the second
 * piece into a verdict, and JudgeAnswer decides whether that field may still grow.
 */
#include "friends/registration_message.h"

#include <vector>

namespace vel {
namespace {

std::string WithoutSeparators(std::string field) {
  std::string clean;
  for (char c : field) {
    if (c == '|') clean += "｜";
    else clean += c;
  }
  return clean;
}

std::vector<std::string> SplitAtBars(const std::string& text) {
  // Starts with one empty piece, so "" gives one piece, and "a|" gives two with the second empty.
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == '|') pieces.emplace_back();
    else pieces.back() += c;
  }
  return pieces;
}

AnswerVerdict JudgeSecondField(const std::string& second) {
  if (second == "成功") return AnswerVerdict::Accepted;
  if (second.empty()) return AnswerVerdict::Failed;
  return AnswerVerdict::Refused;
}

}  // namespace

std::string RegistrationRequest(const RegistrationFields& fields) {
  return "注册|" + WithoutSeparators(fields.qq) + "|" + WithoutSeparators(fields.farmLevel) + "|" +
         WithoutSeparators(fields.pastureLevel) + "|" + WithoutSeparators(fields.condition);
}

// The second field is complete once a third begins, or when the answer ends.
AnswerVerdict JudgeAnswer(const std::string& text, bool ended) {
  const std::vector<std::string> pieces = SplitAtBars(text);
  // A third piece means a later bar closed the second field, so "x|成功|" is Accepted before the
  // answer ends.
  if (pieces.size() >= 3) return JudgeSecondField(pieces[1]);
  if (!ended) return AnswerVerdict::Incomplete;
  if (pieces.size() == 2) return JudgeSecondField(pieces[1]);
  return AnswerVerdict::Failed;
}

}  // namespace vel
