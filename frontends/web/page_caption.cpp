#include "frontends/web/page_caption.h"

#include <emscripten.h>

// The caption's place is made the first time one is shown, at the head of the page's side; its
// text is set as text, never as markup; the page's style sheet gives its look. The button types a
// key for the program, which the lesson's pause takes as go on.
EM_JS(void, circulus_page_caption, (const char* text, int waiting), {
  var box = document.getElementById("lesson-caption");
  if (!box) {
    box = document.createElement("div");
    box.id = "lesson-caption";
    var said = document.createElement("p");
    said.id = "lesson-caption-text";
    said.setAttribute("aria-live", "polite");
    var goOn = document.createElement("button");
    goOn.id = "lesson-go-on";
    goOn.type = "button";
    goOn.textContent = "go on";
    goOn.addEventListener(
        "click", function() {
          document.dispatchEvent(new KeyboardEvent("keydown", {key : "g", code : "KeyG", bubbles : true}));
        });
    box.appendChild(said);
    box.appendChild(goOn);
    // The lessons' caption band heads the page's side: under the picture and its chart (which
    // stands beside the picture on a wide page, below it on a tall one), or beside the picture
    // where a small phone on its side puts the keys and controls there.
    var side = document.getElementById("side");
    if (side) {
      side.insertBefore(box, side.firstChild);
    } else {
      document.body.appendChild(box);
    }
  }
  // The page's state knows a pause: a key then goes on, and clears no answer the lesson typed.
  if (window.circulus) window.circulus.lessonWaits = !!waiting;
  var words = UTF8ToString(text);
  document.getElementById("lesson-caption-text").textContent =
      waiting ? (words ? words + " " : "") + "(press a key to go on)" : words;
  document.getElementById("lesson-go-on").hidden = !waiting;
  box.hidden = !words && !waiting;
});

namespace frontends::web {

void ShowPageCaption(const LessonCaption& caption) { circulus_page_caption(caption.text.c_str(), caption.waiting); }

}  // namespace frontends::web
