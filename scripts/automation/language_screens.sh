#!/bin/sh
# Plays the walkthrough scripts of languages/ (the ones the English walkthrough test plays at 540x960)
# headless in both languages at four screen shapes, keeps a screenshot at each screen in
# OUT/<zh|en>/<WxH>/<screen>.png and lists every shown text that does not fit its rect, and in English
# every one that shows Chinese. Ends with status 1 when it listed any, 0 when every screen is clean.
# Needs python3 to read the dumps.
# Usage: language_screens.sh [PROGRAM] [OUT] (default: the release, ci or debug build; docs/screenshots/languages)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/find_program.sh"
find_program language_screens.sh "${1:-}" || exit 2
use_folders "${2:-$here/../../docs/screenshots/languages}"
command -v python3 >/dev/null || { echo "language_screens.sh: python3 is needed to read the UI dumps" >&2; exit 2; }

# Each "dump-ui NAME.json" line of a script also takes the screenshot NAME.png, both in the current folder.
with_screenshots() {
  sed 's/^dump-ui \(.*\)\.json$/dump-ui \1.json\nscreenshot \1.png/' "$1"
}

for language in zh en; do
  for size in 360x640 540x960 1080x1920 1280x720; do
    folder=$out/$language/$size
    mkdir -p "$folder" "$work/$language/$size"
    for script in "$here"/languages/*.txt; do
      name=$(basename "$script" .txt)
      run=$work/$language/$size/$name
      mkdir -p "$run"
      with_screenshots "$script" >"$run/script.txt"
      (cd "$run" && "$program" --headless --size "$size" --language "$language" --data-dir "$run/data" \
        --script "$run/script.txt" >"$run/output.txt" 2>&1) ||
        { echo "$language $size $name.txt failed:" >&2; cat "$run/output.txt" >&2; exit 1; }
      mv "$run"/*.png "$folder/"
    done
  done
done

# The same rule as the test: a text shown is to fit its rect, and in English to hold no Chinese (but
# the language chooser's own name for Chinese).
python3 - "$work" "$out" "$here/../../resources/Strings/zh.json" <<'EOF'
import glob, json, os, re, sys
work, out, zh_table = sys.argv[1:4]
chinese_name = json.load(open(zh_table, encoding="utf-8"))["language.name"]
chinese = re.compile("[\u3000-\u303f\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff\ufe30-\ufe4f\uff00-\uffef\U00020000-\U0003ffff]")
found = 0
for path in sorted(glob.glob(os.path.join(work, "*", "*", "*", "*.json"))):
    language, size, script = path.split(os.sep)[-4:-1]
    screen = os.path.splitext(os.path.basename(path))[0]
    for o in json.load(open(path, encoding="utf-8"))["objects"]:
        if "overflows" not in o:
            continue
        text = o["text"].replace("\n", "\\n")
        text = text if len(text) <= 70 else text[:67] + "..."
        problems = []
        if o["overflows"]:
            problems.append("does not fit %s" % o["rect"])
        # The advertising demo echoes its account's data (media and reward name) as it sends them.
        shown = o["text"].replace("联盟正式-Android", "").replace("金币", "")
        if language == "en" and chinese.search(shown) and o["text"] != chinese_name:
            problems.append("shows Chinese")
        for problem in problems:
            found += 1
            print("%s %-9s %-16s %-28s %s: \"%s\"" % (language, size, screen, o["name"], problem, text))
print("%d problems; screenshots in %s" % (found, out) if found else "every screen is clean; screenshots in " + out)
sys.exit(1 if found else 0)
EOF
