#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Keeps the include arrows pointing one way:
#   model/            includes only model/
#   link/, files/     include neither editor/ nor each other (files/print and files/ui
#                     are the widgets' and printing's side of files/); link/ holds the
#                     link alone: nothing of the virtual receiver, its counterpart
#   receiver/         the virtual receiver: model/ and settings/ only
#   the link itself   (seriallink, its parts) includes nothing of what uses it: not the
#                     transfers, verify, write changes or detect
#   the core          (model, link, editor, settings, files outside ui/ and print/)
#                     includes no widget folder and not app/
#   document/         the document and its edit history: below every page, the jobs and
#                     the link; the editor's and the settings' rules are below it
#   jobs/             the transfers as jobs: the core below them, no widgets, no app/
#   every ui/ folder  includes nothing from app/
# Prints each include that breaks a rule and exits 1 when there is one.
set -uo pipefail
cd "$(dirname "$0")/.."

status=0
violation() {
    echo "include rule broken: $1: $2" >&2
    status=1
}

check() {   # check FILE PATTERN RULE
    local file=$1 pattern=$2 rule=$3 line
    while IFS= read -r line; do
        violation "$file" "$line ($rule)"
    done < <(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"($pattern)" "$file" || true)
}

while IFS= read -r -d '' f; do
    case $f in
    model/*)
        check "$f" 'link/|files/|editor/|settings/|app/|ui/|cli/' 'model/ stands alone' ;;
    link/seriallink* | link/replygrammar* | link/linewake* | link/portaccess* | link/linkresult* | link/linkport* | link/lineexchange* | link/linktrace*)
        check "$f" 'link/(transfers|verify|writechanges|detect)\.h|editor/|files/|receiver/|app/|ui/|cli/|[a-z]+/ui/' 'the link includes nothing of what uses it' ;;
    link/*)
        check "$f" 'editor/|files/|receiver/|app/|ui/|cli/|[a-z]+/ui/' 'link/ uses model/ and settings/ only' ;;
    receiver/*)
        check "$f" 'link/|editor/|files/|app/|ui/|cli/|[a-z]+/ui/' 'receiver/ uses model/ and settings/ only' ;;
    files/ui/*)
        check "$f" 'app/' 'no ui/ folder includes app/' ;;
    files/print/*)
        check "$f" 'editor/|link/|app/|ui/|[a-z]+/ui/' 'printing uses the core of files/' ;;
    files/*)
        check "$f" 'editor/|link/|app/|ui/|cli/|[a-z]+/ui/' 'files/ uses model/ and settings/ only' ;;
    editor/ui/* | settings/ui/*)
        check "$f" 'app/' 'no ui/ folder includes app/' ;;
    document/*)
        check "$f" 'app/|jobs/|link/|cli/|[a-z]+/ui/' 'the document is below the pages, the jobs and the link' ;;
    jobs/*)
        check "$f" 'app/|cli/|[a-z]+/ui/' 'the jobs include no widgets and no program' ;;
    editor/* | settings/*)
        check "$f" 'app/|jobs/|document/|cli/|[a-z]+/ui/' 'the rules of the editor and the settings are below the document' ;;
    esac
done < <(find model link receiver files editor document settings jobs -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null)

if [ "$status" -eq 0 ]; then
    echo "include rules: kept"
fi
exit "$status"
