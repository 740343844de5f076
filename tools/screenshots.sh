#!/usr/bin/env bash
# Takes the README's pictures (docs/panel.png, docs/panel-dark.png,
# docs/about.png, docs/changelog.png, docs/checks.png, docs/about-layouts.png,
# docs/edit-field.png, docs/edit-field-dark.png)
# of the stand-in host under Xvfb; SCENES="checks" takes one of them. Needs a finished
# `bash tools/test.sh` build and ImageMagick (`apt-get install imagemagick`).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source "$root/tools/wine-session.sh"
start_wine_session 1100x700x24
mkdir -p docs
declare -A titles=([panel]="Korvex test host" [dark]="Korvex test host" [about]="Over Korvex editor"
                   [changelog]="Changelog" [checks]="Korvex test host" [layouts]="Over Korvex editor"
                   [edit]="Veld bewerken" [editdark]="Veld bewerken")
declare -A files=([panel]=panel [dark]=panel-dark [about]=about [changelog]=changelog [checks]=checks
                  [layouts]=about-layouts [edit]=edit-field [editdark]=edit-field-dark)
for scene in ${SCENES:-panel dark about changelog checks layouts edit editdark}; do
    wine build/win64/bin/KorvexShowcase.exe "$scene" &
    showcase=$!
    sleep 4
    file="docs/${files[$scene]}.png"
    import -window "${titles[$scene]}" "$file" || import -window root "$file"
    wait "$showcase" || true
done
echo "Wrote the pictures in docs/"
