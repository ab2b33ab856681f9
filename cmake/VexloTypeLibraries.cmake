# The system's automation type libraries. Libraries add their interface files
# to one with vexlo_idl(... TYPELIB <name> ...); modules embed it with
# vexlo_embed_typelib.

# The analysis plug-in's object model: units, data model, markers, ranges,
# maths. Every library built into Vexlo.Delvarer adds its interfaces here.
vexlo_typelib(Delvarer
  UUID 9F0AE183-2617-4713-978C-DB504F29BA5F
  VERSION 1.0
  HELPSTRING "Vexlo Delvarer Type Library")

# The host program's automation objects, embedded in Vexlo.exe.
vexlo_typelib(Vexlo
  UUID 3858F7D4-8625-4E42-8960-4EEEE750F735
  VERSION 1.0
  HELPSTRING "Vexlo Application 1.0 Object Model")
