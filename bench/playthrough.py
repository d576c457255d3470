#!/usr/bin/env python3
"""Writes the automation script of a full playthrough of the assembled content: every
question of every configured case solved in order, at 1080 x 2340, from a fresh data folder,
with the frame drawn in software after every step as a window would show it (the headless
game decodes a picture only when it draws it).

  bench/playthrough.py ASSETS > playthrough.script
"""
import json
import os
import sys

assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build", "assets")
res = os.path.join(assets, "Resources")
config = json.load(open(os.path.join(res, "Json/StageNum/StageConfig.json")))
questions = []
for c in range(1, config["stageNum"] + 1):
    row = config["stage"][c - 1]
    case = json.load(open(os.path.join(res, row["EnStagePath"] + ".json")))
    for s, stage in enumerate(case["stage"][: row["sectionNum"]], 1):
        for q, section in enumerate(stage["section"][:4], 1):
            questions.append((c, s, q, section["answer_x"], section["answer_y"]))

# The picture at rest at this screen: canvas rect [20, 341.3, 600, 800]; answer points are
# in the picture's own frame about its centre.
cx, cy = 320.0, 741.3
out = ["wait 2.2", "present", "click Canvas/StartGamePanel/bg/StartBtn", "present", "tap 320 300", "present",
       "click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn", "click Canvas/GamePanel/TutorialPanel/CloseBtn", "present"]
for i, (c, s, q, x, y) in enumerate(questions):
    out += [f"# case {c}, stage {s}, question {q}", f"tap {cx + x:.2f} {cy + y:.2f}", "present",
            "click Canvas/GamePanel/UI/AnswerBtn", "wait 1.1", "present",
            "click Canvas/RigthtPanel/CloseBtn", "present", "click Canvas/SolvePanel/NextBtn", "present"]
    if i + 1 < len(questions):
        if questions[i + 1][2] == 1:
            out += ["tap 320 300", "present"]
        out += ["click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn", "present"]
out += ["wait 1", "present"]
print("\n".join(out))
