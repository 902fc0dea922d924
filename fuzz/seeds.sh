#!/usr/bin/env bash
# Writes the seed corpora below OUT_DIR (one folder per harness) from the game's real files: its
# scenes and prefabs, the build lists, the automation scripts, and a few settings files, good and
# bad, made here with the sqlite3 tool.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: fuzz/seeds.sh OUT_DIR}
rm -rf "$out"
mkdir -p "$out"/{fuzz_scene,fuzz_build,fuzz_script,fuzz_store}

for f in assets/scenes/*.json assets/prefabs/*.json tests/e2e/assets/scenes/*.json \
         tests/e2e/assets/prefabs/*.json; do
  cp "$f" "$out/fuzz_scene/$(echo "$f" | tr '/ ' '__')"
done

cp assets/build.json "$out/fuzz_build/game.json"
cp tests/e2e/assets/build.json "$out/fuzz_build/e2e.json"
printf '{"scenes": ["A", "A"]}' >"$out/fuzz_build/twice.json"
printf '{"scenes": []}' >"$out/fuzz_build/empty.json"

for f in tests/e2e/*.script tests/e2e/game/*.script tests/e2e/game/*.script.in; do
  cp "$f" "$out/fuzz_script/$(basename "$f")"
done

schema="CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,
  type TEXT NOT NULL CHECK(type IN ('int','float')), value NOT NULL);"
store=$out/fuzz_store
sqlite3 "$store/good.db" "PRAGMA page_size=1024; $schema
  INSERT INTO prefs VALUES('coins','int',250),('volume','float',0.5),('Level1','int',1);"
sqlite3 "$store/bad_rows.db" "PRAGMA page_size=1024; $schema
  INSERT INTO prefs VALUES('coins','int','many'),('volume','float',x'00ff'),('big','int',9e18);"
sqlite3 "$store/other_schema.db" "PRAGMA page_size=1024; CREATE TABLE prefs(k, v);
  INSERT INTO prefs VALUES('coins', 3);"
sqlite3 "$store/wal.db" "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; $schema
  INSERT INTO prefs VALUES('coins','int',7);" >/dev/null
head -c 1500 "$store/good.db" >"$store/truncated.db"
printf 'SQLite format 3\0' >"$store/header_only.db"
: >"$store/empty.db"
printf 'not a database at all\n' >"$store/text.db"
