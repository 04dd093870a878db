#include "tests/runtime/shared/message_name_cases.h"

namespace vel::message_name_cases {

std::vector<Case> Cases() {
  return {
      {"AsciiLettersIgnoreCase", "Vel Channel", "vEL cHANNEL", true},
      {"TitleOfTheMainWindow", "LUMORA助手 - Vel浏览器官方网站 - 当前版本：V1.1",
       "lumora助手 - vel浏览器官方网站 - 当前版本：v1.1", true},
      {"LetterAfterADoubleByteCharacter", "華A", "華a", true},
      {"LetterBeforeADoubleByteCharacter", "Z萢", "z萢", true},
      // 華 is C8 41 and 萢 is C8 61 in GBK: their second bytes are 'A' and 'a'.
      {"SecondByteOfACharacterIsNoLetter", "華", "萢", false},
      {"SecondBytesAmongLetters", "X華Y", "x萢y", false},
      {"OtherCharactersDiffer", "通道一", "通道二", false},
      {"DigitsAndSignsStay", "v1.1-", "v1.2-", false},
  };
}

}  // namespace vel::message_name_cases
