#include "frontends/web/page_caption.h"

#include <emscripten.h>

// The caption's place is made the first time one is shown, after the picture's stage; its text
// is set as text, never as markup. The button types a key for the program, which the lesson's
// pause takes as go on.
EM_JS(void, circulus_page_caption, (const char* text, int waiting), {
  var box = document.getElementById("lesson-caption");
  if (!box) {
    box = document.createElement("div");
    box.id = "lesson-caption";
    box.style.cssText = "font: 1.4em/1.35 system-ui, sans-serif; color: #f2f2e6; background: #10182a;" +
                        "max-width: 60em; margin: 0.3em auto; padding: 0.3em 0.8em; border-radius: 4px;";
    var said = document.createElement("p");
    said.id = "lesson-caption-text";
    said.setAttribute("aria-live", "polite");
    said.style.margin = "0";
    var goOn = document.createElement("button");
    goOn.id = "lesson-go-on";
    goOn.type = "button";
    goOn.textContent = "go on";
    goOn.style.cssText = "font: inherit; color: #10182a; background: #ffd84a; border: 0; border-radius: 4px;" +
                         "padding: 0.1em 0.8em; margin-top: 0.3em; min-height: 44px; cursor: pointer;";
    goOn.addEventListener(
        "click", function() {
          document.dispatchEvent(new KeyboardEvent("keydown", {key : "g", code : "KeyG", bubbles : true}));
        });
    box.appendChild(said);
    box.appendChild(goOn);
    var stage = document.getElementById("stage");
    if (stage && stage.parentNode) {
      stage.parentNode.insertBefore(box, stage.nextSibling);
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
