#!/usr/bin/env python3
"""Writes the automation script of a full playthrough of the assembled content: every
question of every configured case solved in order, at 1080 x 2340, from a fresh data folder,
with the frame drawn in software after every step as a window would show it (the headless
game decodes a picture only when it draws it).

  bench/playthrough.py BUILD_DIR > playthrough.script

The picture's place on the screen is read from a dump of a short headless run first.
"""
import json
import os
import subprocess
import sys
import tempfile

build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build")
assets = os.path.join(build, "assets")
res = os.path.join(assets, "Resources")
config = json.load(open(os.path.join(res, "Json/StageNum/StageConfig.json")))
questions = []
for c in range(1, config["stageNum"] + 1):
    row = config["stage"][c - 1]
    case = json.load(open(os.path.join(res, row["EnStagePath"] + ".json")))
    for s, stage in enumerate(case["stage"][: row["sectionNum"]], 1):
        for q, section in enumerate(stage["section"][:4], 1):
            questions.append((c, s, q, section["answer_x"], section["answer_y"]))

START = ["wait 2.2", "click Canvas/StartGamePanel/bg/StartBtn", "tap 320 300",
         "click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn", "click Canvas/GamePanel/TutorialPanel/CloseBtn"]
# The picture at rest, in canvas units; answer points are in its own 600 x 800 frame about
# its centre.
with tempfile.TemporaryDirectory() as tmp:
    probe = os.path.join(tmp, "probe.script")
    with open(probe, "w") as f:
        f.write("\n".join(START + ["dump " + os.path.join(tmp, "probe.json")]) + "\n")
    subprocess.run([os.path.join(build, "casebook"), "--headless", "--no-host", "--system-language", "en", "--screen",
                    "1080x2340", "--data-dir", os.path.join(tmp, "data"), "--script", probe], check=True)
    objects = {o["path"]: o["rect"] for o in json.load(open(os.path.join(tmp, "probe.json")))["objects"]}
x0, y0, w, h = objects["Canvas/GamePanel/UI/GameImageMask/GameImage"]
cx, cy, sx, sy = x0 + w / 2, y0 + h / 2, w / 600, h / 800
out = ["wait 2.2", "present", "click Canvas/StartGamePanel/bg/StartBtn", "present", "tap 320 300", "present",
       "click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn", "click Canvas/GamePanel/TutorialPanel/CloseBtn", "present"]
for i, (c, s, q, x, y) in enumerate(questions):
    out += [f"# case {c}, stage {s}, question {q}", f"tap {cx + x * sx:.2f} {cy + y * sy:.2f}", "present",
            "click Canvas/GamePanel/UI/AnswerBtn", "wait 1.1", "present",
            "click Canvas/RigthtPanel/CloseBtn", "present", "click Canvas/SolvePanel/NextBtn", "present"]
    if i + 1 < len(questions):
        if questions[i + 1][2] == 1:
            out += ["tap 320 300", "present"]
        out += ["click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn", "present"]
out += ["wait 1", "present"]
print("\n".join(out))
